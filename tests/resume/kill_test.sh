#!/usr/bin/env bash
# A headless autoplay game killed with SIGKILL at random moments and resumed with --resume until it
# ends. After every kill: the saved game reads, holds the 106 tiles of one stock, and the profile's
# gold plus the stake is the gold the user started with (or the profile has not taken the stake
# yet, which the resume does). At the end: the totals, gold, experience
# and counters equal those of an uninterrupted run of the same seed with the same build.
#
#   kill_test.sh OKEY101 OKEY101_TOOL
#   KILLS=500 KILL_SEED=7 SEED=3 kill_test.sh ...     (a long run over games of seeds SEED,
#   SEED+1, ... until the kills are used up; KILL_SEED draws the moments)
#   TIME_SCALE=0.1 slows the game's clock (more frames per game) so that kills of a fast build
#   still land all through the game; every run of one test uses the same scale.
set -u
game=${1:?okey101}
tool=${2:?okey101-tool}
kills=${KILLS:-10}
seed=${SEED:-3}
kill_seed=${KILL_SEED:-20261224}
# The longest pause before a kill, in milliseconds (a resumed game first rebuilds its scene).
max_ms=${KILL_MAX_MS:-600}
time_scale=${TIME_SCALE:-1}
RANDOM=$kill_seed
echo "kill test: game seed $seed, kill seed $kill_seed, $kills kills, time scale $time_scale"

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
fail() {
    echo "FAIL: $*"
    exit 1
}

# Starts the game in the background: start DIR ARGS...
start() {
    local dir=$1
    shift
    "$game" --headless --autoplay --data-dir "$dir" --frames 100000000 --time-scale "$time_scale" "$@" \
        >>"$dir/stdout.txt" 2>&1 &
    pid=$!
}
# The game-over line of the current run's log, if there is one yet.
over_line() { grep -ho "game over: .*" "$1/stdout.txt" 2>/dev/null | tail -1; }
# Waits for the game of the current run to end, the saved game to go, then stops the run.
finish() {
    local dir=$1 i
    for ((i = 0; i < 3000; i++)); do
        [ -n "$(over_line "$dir")" ] && [ ! -e "$dir/game_in_progress.json" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
    [ -n "$(over_line "$dir")" ] || fail "the game in $dir did not end (see $dir/stdout.txt)"
    [ -e "$dir/game_in_progress.json" ] && fail "the saved game stayed after the game ended"
    return 0
}
# Selected fields of a profile file as one line.
profile() {
    "$tool" profile dump "$1/playerInfo.dat" |
        python3 -c 'import json,sys; p=json.load(sys.stdin); print(p["CurrentGold"], p["CurrentExperience"], p["Level"], p["GamePlayed"], p["GameWin"])'
}
start_gold=$("$tool" profile new | python3 -c 'import json,sys; print(json.load(sys.stdin)["CurrentGold"])')

# One game: the uninterrupted run, then the same game killed and resumed until it ends or the kills
# are used up (it then plays to its end unkilled), and the two endings compared.
play_game() {
    local seed=$1 ref="$work/ref-$1" dir="$work/killed-$1" i ms file gold bet over final_profile
    local ref_over ref_profile ended_before_kill=0 settled_profile=
    mkdir -p "$ref" "$dir"
    start "$ref" --scene game --seed "$seed"
    finish "$ref"
    ref_over=$(over_line "$ref")
    ref_profile=$(profile "$ref")
    echo "seed $seed uninterrupted: $ref_over; profile $ref_profile"

    start "$dir" --scene game --seed "$seed"
    # The first kill comes once the game is saved (before that there is nothing to resume).
    for ((i = 0; i < 600; i++)); do
        [ -e "$dir/game_in_progress.json" ] && break
        sleep 0.05
    done
    while ((done_kills < kills)); do
        ms=$((50 + RANDOM % max_ms))
        sleep "$(awk -v m="$ms" 'BEGIN { printf "%.3f", m / 1000 }')"
        [ -n "$(over_line "$dir")" ] && break
        kill -9 "$pid"
        wait "$pid" 2>/dev/null
        pid=
        done_kills=$((done_kills + 1))
        echo "kill $done_kills after ${ms} ms"
        file="$dir/game_in_progress.json"
        if [ "$(profile "$dir" | cut -d' ' -f4)" -ge 1 ]; then
            # The game ended between the look at the log and the kill (its profile counts it):
            # nothing to resume; the ending must still be the uninterrupted run's.
            echo "  the game ended just before kill $done_kills"
            ended_before_kill=1
            if [ -e "$file" ]; then
                # Killed after the result was saved but before the saved game went: the next start
                # recognises the file by the profile's count, removes it and does not play the game
                # again. (It then shows the menu, which pays its first-visit gift: the ending is
                # read before.)
                settled_profile=$(profile "$dir")
                "$game" --headless --resume --autoplay --data-dir "$dir" --frames 30 >>"$dir/stdout.txt" 2>&1
                [ -e "$file" ] && fail "the settled saved game stayed after a restart"
                [ "$(profile "$dir" | cut -d' ' -f4,5)" = "$(echo "$settled_profile" | cut -d' ' -f4,5)" ] ||
                    fail "the settled game was counted again after a restart"
            fi
            break
        fi
        [ -e "$file" ] || fail "no saved game after kill $done_kills"
        python3 -c "$check" "$file" "$start_gold" || fail "the saved game after kill $done_kills is wrong"
        gold=$("$tool" profile dump "$dir/playerInfo.dat" |
            python3 -c 'import json,sys; print(json.load(sys.stdin)["CurrentGold"])')
        bet=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["game"]["bet"])' "$file")
        # The saved game is written before the profile's save that takes the stake: a kill between
        # the two leaves the gold from before the stake, which the resume then takes.
        [ $((gold + bet)) -eq "$start_gold" ] || [ "$gold" -eq "$start_gold" ] ||
            fail "after kill $done_kills: gold $gold + stake $bet is not $start_gold"
        start "$dir" --resume
        resumes=$((resumes + 1))
    done
    if ((ended_before_kill)); then
        over=$(over_line "$dir")
        [ -e "$dir/game_in_progress.json" ] && fail "the saved game stayed after the game ended"
    else
        finish "$dir"
        over=$(over_line "$dir")
    fi
    final_profile=${settled_profile:-$(profile "$dir")}
    echo "seed $seed resumed: $over; profile $final_profile"
    # A run killed right after its ending may not have logged the line; the profile still tells.
    [ -z "$over" ] && ((ended_before_kill)) || [ "$over" = "$ref_over" ] ||
        fail "the resumed game ended otherwise: '$over' against '$ref_over'"
    [ "$final_profile" = "$ref_profile" ] || fail "the profile differs: '$final_profile' against '$ref_profile'"
    [ "$(ls "$dir" | grep -c 'game_in_progress.json.tmp-')" -eq 0 ] || fail "temporary files left"
    [ "$(ls "$dir" | grep -c 'game_in_progress.json.bad-')" -eq 0 ] || fail "a saved game was moved aside"
    games=$((games + 1))
}

# After a kill: the saved game reads, holds the 106 tiles of one stock, and its stake and the gold
# left add up to the gold the user began with.
check=$(cat <<'EOF'
import collections, json, sys
doc = json.load(open(sys.argv[1]))
assert doc["format"] == "okey101-game-in-progress" and doc["version"] == 2, "format"
r = doc["round"]["state"]
tiles = [r["indicator"]] + r["stock"] + r["putPile"]
assert len(r["seats"]) == 4, "seats"
for seat in r["seats"]:
    tiles += [t for row in seat["rack"] for t in row if t is not None] + seat["discards"]
for s in r["table"]:
    tiles += s["tiles"]
count = collections.Counter(tiles)
assert len(tiles) == 106, "%d tiles" % len(tiles)
assert len(count) == 53 and set(count.values()) == {2}, "not the faces of one stock"
order = doc["drawnOrder"] + r["stock"][::-1]
assert collections.Counter(order) == count and order[0] == r["indicator"], "stock order"
assert doc["game"]["goldAfterStake"] + doc["game"]["bet"] == int(sys.argv[2]), "stake"
moment = ["first turn next", "turn next", "between rounds"][doc["moment"]]
print("  saved game: round %d, %d turns, seat %d, %s" % (doc["game"]["round"], doc["game"]["turnsInRound"],
                                                         r["turn"], moment))
EOF
)

done_kills=0
resumes=0
games=0
while ((done_kills < kills)); do
    play_game $((seed + games))
done
echo "PASS: $done_kills kills, $resumes resumes in $games games; every game ended as the uninterrupted one"
