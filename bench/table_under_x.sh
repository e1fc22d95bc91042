#!/usr/bin/env bash
# Measures the game table in a real window under Xvfb, the way a player runs it, and takes the
# screenshots of the dealt table and of a tile dragged over it:
#   idle    CPU share of one core and resident memory at the table at rest (1280x720 by default)
#   drag    CPU time per frame while a tile is dragged round over the table (1920x1080 by default)
#   shots   /tmp/table-x-WxH-dealt.png and /tmp/table-x-WxH-drag.png at the five reference sizes
# Usage: bench/table_under_x.sh [idle|drag|shots|all] [path/to/okey101]
# Needs xvfb, xdotool and imagemagick (TEST_PACKAGES). The loop runs at 60 frames a second.
set -euo pipefail
what=${1:-all}
game=${2:-build/release/okey101}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# start_game W H DISPLAY: starts Xvfb and the game; sets GAME_PID and XVFB_PID.
start_game() {
    local w=$1 h=$2 d=$3
    Xvfb ":$d" -screen 0 "${w}x${h}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 0.5
    GAME_LOG="$data/game-$d.log"
    DISPLAY=":$d" SDL_AUDIODRIVER=dummy "$game" --scene game --seed 3 --size "${w}x${h}" \
        --data-dir "$data/$w" >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    GAME_START=$(date +%s.%N)
    sleep 3  # start-up, deal and tile flights
    # A new profile is first asked about adverts; "No thanks" (UI point -150,-140 of the 1280x720
    # reference, fitted to the window) closes the dialog so the table itself is measured.
    read -r cx cy < <(awk -v w="$w" -v h="$h" 'BEGIN {
        s = w / 1280; if (h / 720 < s) s = h / 720;
        printf "%d %d\n", w / 2 - 150 * s, h / 2 + 140 * s }')
    DISPLAY=":$d" xdotool mousemove "$cx" "$cy"
    sleep 0.1
    DISPLAY=":$d" xdotool click 1
    sleep 0.5
}
stop_game() {
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
}
# press DISPLAY X Y: the pointer goes there first and presses a moment later (pressed in one
# xdotool run with the move, the game may see the press before the pointer is over its window).
press() {
    DISPLAY=$1 xdotool mousemove "$2" "$3"
    sleep 0.1
    DISPLAY=$1 xdotool mousedown 1
    sleep 0.1
}
# CPU ticks (user + system) of a process.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Screen point of a world point (the camera keeps 17.78 x 10 units in view, centred).
screen_point() {
    awk -v w="$1" -v h="$2" -v x="$3" -v y="$4" 'BEGIN {
        ppu = w / 17.78; if (h / 10 < ppu) ppu = h / 10;
        printf "%d %d\n", w / 2 + x * ppu, h / 2 - y * ppu }'
}

idle() {
    local w=${IDLE_SIZE_W:-1280} h=${IDLE_SIZE_H:-720} seconds=10
    start_game "$w" "$h" 91
    local hz; hz=$(getconf CLK_TCK)
    local t0; t0=$(cpu_ticks "$GAME_PID")
    sleep "$seconds"
    local t1; t1=$(cpu_ticks "$GAME_PID")
    local rss; rss=$(awk '/VmRSS/ {print $2}' "/proc/$GAME_PID/status")
    echo "idle at ${w}x${h}: $(awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }') % of one core over ${seconds} s, RSS $((rss / 1024)) MB"
    stop_game
}

drag() {
    local w=${DRAG_SIZE_W:-1920} h=${DRAG_SIZE_H:-1080} moves=300
    start_game "$w" "$h" 92
    # The first tile of the rack's top row, dragged in circles over the table for 5 s at 60 moves/s.
    read -r px py < <(screen_point "$w" "$h" -4.75 -3.6)
    press :92 "$px" "$py"
    # One xdotool run moves the pointer 60 times a second, so every frame has a move to draw.
    local path=()
    for i in $(seq 1 "$moves"); do
        read -r qx qy < <(screen_point "$w" "$h" \
            "$(awk -v i="$i" 'BEGIN { printf "%.3f", 3 * cos(i / 15) }')" \
            "$(awk -v i="$i" 'BEGIN { printf "%.3f", 2 + 1.5 * sin(i / 15) }')")
        path+=(mousemove "$qx" "$qy" sleep 0.0167)
    done
    local hz; hz=$(getconf CLK_TCK)
    local t0; t0=$(cpu_ticks "$GAME_PID")
    local s0; s0=$(date +%s.%N)
    DISPLAY=:92 xdotool "${path[@]}"
    local s1; s1=$(date +%s.%N)
    local t1; t1=$(cpu_ticks "$GAME_PID")
    DISPLAY=:92 xdotool mouseup 1
    stop_game
    # Frames run during the drag: all frames, less those of the paced 60 frames a second before it.
    local frames; frames=$(sed -n 's/.*stopped after \([0-9]*\) frames.*/\1/p' "$GAME_LOG")
    awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v st="$GAME_START" -v n="$frames" \
        -v w="$w" -v h="$h" 'BEGIN {
        cpu = (b - a) / hz; wall = s1 - s0; f = n - 60 * (s0 - st);
        printf "drag at %dx%d: %.0f %% of one core over %.1f s, about %d frames (%.0f a second), %.1f ms of CPU per frame\n",
               w, h, 100 * cpu / wall, wall, f, f / wall, 1000 * cpu / f }'
}

shots() {
    local d=93
    for size in 800x600 1024x768 1280x720 1920x1080 2560x1080; do
        local w=${size%x*} h=${size#*x}
        start_game "$w" "$h" "$d"
        DISPLAY=":$d" import -window root "/tmp/table-x-$size-dealt.png"
        read -r px py < <(screen_point "$w" "$h" -4.75 -3.6)
        read -r qx qy < <(screen_point "$w" "$h" -1.5 2.5)
        press ":$d" "$px" "$py"
        for step in 1 2 3 4 5 6 7 8; do
            DISPLAY=":$d" xdotool mousemove $((px + (qx - px) * step / 8)) $((py + (qy - py) * step / 8))
            sleep 0.05
        done
        sleep 0.3
        DISPLAY=":$d" import -window root "/tmp/table-x-$size-drag.png"
        DISPLAY=":$d" xdotool mouseup 1
        echo "shots: /tmp/table-x-$size-dealt.png /tmp/table-x-$size-drag.png"
        stop_game
        d=$((d + 1))
    done
}

case "$what" in
    idle) idle ;;
    drag) drag ;;
    shots) shots ;;
    all) idle; drag; shots ;;
    *) echo "usage: $0 [idle|drag|shots|all] [okey101]" >&2; exit 2 ;;
esac
