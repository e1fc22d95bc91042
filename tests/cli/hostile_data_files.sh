#!/usr/bin/env bash
# Every small file the game reads from its data folder, replaced in turn by a fifo with no writer,
# a link to /dev/zero and a sparse file of a gigabyte: the game starts, shows the menu and stops by
# itself (each run under a time limit), and stays small. A file read without a bound would wait for
# the fifo's writer for ever, or read /dev/zero until memory ran out.
#   hostile_data_files.sh OKEY101
set -u
game=${1:?okey101}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# The largest resident size a run may reach, in KB (a sanitizer build idles near 300 MB).
max_kb=${MAX_KB:-1500000}
names=(playerInfo.dat gameSettings.json game_in_progress.json window.json settings.json cloud.json
       consent.json analytics.jsonl analytics.1.jsonl legacy_conversion_failed.json
       crashes/seen.txt crashes/crash-2-2.txt)
failures=0
for name in "${names[@]}"; do
    for kind in fifo zero sparse; do
        dir="$work/$kind-${name//\//-}"
        mkdir -p "$dir/crashes"
        case $kind in
            fifo) mkfifo "$dir/$name" ;;
            zero) ln -s /dev/zero "$dir/$name" ;;
            sparse) truncate -s 1G "$dir/$name" ;;
        esac
        start=$(date +%s.%N)
        /usr/bin/time -f "%M" -o "$dir/rss.txt" timeout 60 "$game" --headless --scene menu --frames 90 \
            --lang en-US --data-dir "$dir" >"$dir/out.txt" 2>&1
        rc=$?
        secs=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')
        rss=$(tail -1 "$dir/rss.txt" 2>/dev/null)
        if [[ $rc -eq 124 ]]; then
            echo "FAIL $name as $kind: still running after 60 s"
            failures=$((failures + 1))
        elif [[ $rc -ne 0 ]]; then
            echo "FAIL $name as $kind: exit $rc"; tail -5 "$dir/out.txt"
            failures=$((failures + 1))
        elif ! [[ $rss =~ ^[0-9]+$ ]] || ((rss > max_kb)); then
            echo "FAIL $name as $kind: ${rss:-?} KB resident"
            failures=$((failures + 1))
        else
            echo "ok   $name as $kind: ${secs} s, ${rss} KB"
        fi
    done
done
((failures == 0)) || { echo "$failures run(s) failed"; exit 1; }
echo "every hostile file was refused without a hang"
