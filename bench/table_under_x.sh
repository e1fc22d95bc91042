#!/usr/bin/env bash
# Measures the game in a real window under Xvfb, the way a player runs it, each figure over RUNS
# runs (3 by default), and the same figures of a peer game where one is installed:
#   idle     CPU share of one core and resident memory at the dealt table at rest (1280x720 and
#            1920x1080) and in the menu
#   drag     CPU time per presented frame while a tile is dragged round over the table (1920x1080)
#   hover    presented frames while the pointer moves with no button over the still table
#   start    spawn to the first painted frame (table and menu): the first change of the screen,
#            polled by bench/first_paint.cpp, and the game's own log of its first presented frame
#   quit     time from the window's close request to the process' end
#   shots    WORK/table-x-WxH-dealt.png and WORK/table-x-WxH-drag.png at the five reference sizes
#   peer     the idle, memory and start figures of PEER (default: sol, Debian's aisleriot), if installed,
#            and for aisleriot its card drag at 1920x1080
# Usage: bench/table_under_x.sh [idle|drag|hover|start|quit|shots|peer|all] [path/to/okey101]
# Each run takes a display no X server holds (from :100 up) and its own temporary folder, removed
# at the end (KEEP=1 keeps it and prints where). Needs xvfb, xdotool, imagemagick, g++ and libx11-dev
# (TEST_PACKAGES).
set -euo pipefail
what=${1:-all}
game=${2:-build/release/okey101}
runs=${RUNS:-3}
peer=${PEER:-sol}
work=$(mktemp -d "${TMPDIR:-/tmp}/table-under-x.XXXXXX")
cleanup() {
    stop_all
    if [[ ${KEEP:-0} == 1 ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
PIDS=()
stop_all() {
    local p
    for p in "${PIDS[@]:-}"; do
        [[ -n $p ]] && kill "$p" 2>/dev/null || true
    done
    for p in "${PIDS[@]:-}"; do
        [[ -n $p ]] && wait "$p" 2>/dev/null || true
    done
    PIDS=()
}
trap cleanup EXIT

# A display number no server holds: no lock file and no socket.
free_display() {
    local d
    for d in $(seq 100 399); do
        [[ -e /tmp/.X$d-lock || -e /tmp/.X11-unix/X$d ]] && continue
        echo "$d"
        return
    done
    echo "no free display" >&2
    exit 1
}

# start_x W H: starts Xvfb on a free display; sets DISP and XVFB_PID.
start_x() {
    local w=$1 h=$2 tries
    for tries in 1 2 3 4 5; do
        DISP=$(free_display)
        Xvfb ":$DISP" -screen 0 "${w}x${h}x24" -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        local i
        for i in $(seq 1 50); do
            [[ -e /tmp/.X11-unix/X$DISP ]] && break
            sleep 0.02
        done
        if kill -0 "$XVFB_PID" 2>/dev/null && [[ -e /tmp/.X11-unix/X$DISP ]]; then
            PIDS+=("$XVFB_PID")
            return
        fi
        wait "$XVFB_PID" 2>/dev/null || true  # another run took it first: try the next one
    done
    echo "Xvfb did not start" >&2
    exit 1
}
stop_x() {
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
}

# The poller of the first painted frame (bench/first_paint.cpp, built once a run into WORK).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
poller() {
    [[ -x $work/first_paint ]] || g++ -O2 -o "$work/first_paint" "$here/first_paint.cpp" -lX11
    echo "$work/first_paint"
}
now_us() { echo "${EPOCHREALTIME/./}"; }

# spawn_and_paint CMD...: starts the command on the display and waits for its first painted frame;
# sets APP_PID, SPAWN_US (when it was started, wall clock) and FIRST_MS (spawn to the first change
# of the screen, read back from the X server as fast as it answers, in ms).
spawn_and_paint() {
    local first_paint; first_paint=$(poller)
    rm -f "$work/ready"
    DISPLAY=":$DISP" "$first_paint" "$work/ready" 30 >"$work/painted" &
    local watch=$!
    while [[ ! -e $work/ready ]] && kill -0 "$watch" 2>/dev/null; do sleep 0.001; done
    SPAWN_US=$(now_us)
    DISPLAY=":$DISP" SDL_AUDIODRIVER=dummy "$@" >"$work/app.log" 2>&1 &
    APP_PID=$!
    PIDS+=("$APP_PID")
    wait "$watch" || true
    local at; at=$(cat "$work/painted" 2>/dev/null || echo -1)
    FIRST_MS=-1
    if [[ ${at:--1} -gt 0 ]]; then
        FIRST_MS=$(awk -v a="$at" -v t="$SPAWN_US" 'BEGIN { printf "%.1f", (a - t) / 1000 }')
    fi
}
# The game's own figure: it logs when its first frame was presented (wall clock, in us).
self_first_ms() {
    local at; at=$(sed -n 's/.*first frame presented at \([0-9]*\) us.*/\1/p' "$1" | head -n 1)
    if [[ -n $at ]]; then awk -v a="$at" -v t="$SPAWN_US" 'BEGIN { printf "%.1f", (a - t) / 1000 }'; else echo -1; fi
}

# start_game W H SCENE: Xvfb and the game on its data folder of this run; closes the adverts
# question a new profile gets first, so the table or the menu itself is measured.
start_game() {
    local w=$1 h=$2 scene=${3:-game}
    start_x "$w" "$h"
    DATA="$work/data-$w-$RANDOM"
    spawn_and_paint "$game" --scene "$scene" --seed 3 --size "${w}x${h}" --data-dir "$DATA"
    GAME_PID=$APP_PID
    GAME_LOG="$work/game-$GAME_PID.log"
    sleep 3  # start-up, deal and tile flights
    cp "$work/app.log" "$GAME_LOG" 2>/dev/null || true
    # "No thanks" (UI point -150,-140 of the 1280x720 reference, fitted to the window).
    read -r cx cy < <(awk -v w="$w" -v h="$h" 'BEGIN {
        s = w / 1280; if (h / 720 < s) s = h / 720;
        printf "%d %d\n", w / 2 - 150 * s, h / 2 + 140 * s }')
    DISPLAY=":$DISP" xdotool mousemove "$cx" "$cy"
    sleep 0.1
    DISPLAY=":$DISP" xdotool click 1
    sleep 1.5  # the dialog's close and anything it starts settle
}
# stop_game: ends the game as the window manager's close does (SIGTERM becomes a quit request);
# sets QUIT_MS, the time until the process is gone.
stop_game() {
    local t0; t0=$(date +%s%N)
    kill -TERM "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    QUIT_MS=$((($(date +%s%N) - t0) / 1000000))
    cp "$work/app.log" "$GAME_LOG" 2>/dev/null || true
    stop_x
}
press() {
    DISPLAY=":$DISP" xdotool mousemove "$1" "$2"
    sleep 0.1
    DISPLAY=":$DISP" xdotool mousedown 1
    sleep 0.1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
presented() { sed -n 's/.*stopped after [0-9]* frames (\([0-9]*\) presented.*/\1/p' "$1"; }
# Screen point of a world point (the camera keeps 17.78 x 10 units in view, centred).
screen_point() {
    awk -v w="$1" -v h="$2" -v x="$3" -v y="$4" 'BEGIN {
        ppu = w / 17.78; if (h / 10 < ppu) ppu = h / 10;
        printf "%d %d\n", w / 2 + x * ppu, h / 2 - y * ppu }'
}
# Nanoseconds all threads of PID have run (schedstat: finer than the clock ticks of stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
# CPU share of one core of PID over SECONDS.
cpu_share() {
    local t0; t0=$(cpu_ns "$1")
    sleep "$2"
    local t1; t1=$(cpu_ns "$1")
    awk -v a="$t0" -v b="$t1" -v s="$2" 'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / s }'
}

idle_one() {  # W H SCENE
    start_game "$1" "$2" "$3"
    local cpu; cpu=$(cpu_share "$GAME_PID" 10)
    local rss; rss=$(rss_mb "$GAME_PID")
    echo "idle $3 at $1x$2: $cpu % of one core over 10 s, RSS $rss MB, first frame $FIRST_MS ms (the game's own: $(self_first_ms "$GAME_LOG") ms)"
    stop_game
    echo "quit: $QUIT_MS ms"
}
idle() {
    local r
    for r in $(seq 1 "$runs"); do
        idle_one 1280 720 game
        idle_one 1920 1080 game
        idle_one 1280 720 menu
    done
}

drag() {
    local w=${DRAG_SIZE_W:-1920} h=${DRAG_SIZE_H:-1080} moves=300 r
    for r in $(seq 1 "$runs"); do
        start_game "$w" "$h" game
        # The first tile of the rack's top row, dragged in circles over the table for 5 s.
        read -r px py < <(screen_point "$w" "$h" -4.75 -3.6)
        press "$px" "$py"
        local path=() i
        for i in $(seq 1 "$moves"); do
            read -r qx qy < <(screen_point "$w" "$h" \
                "$(awk -v i="$i" 'BEGIN { printf "%.3f", 3 * cos(i / 15) }')" \
                "$(awk -v i="$i" 'BEGIN { printf "%.3f", 2 + 1.5 * sin(i / 15) }')")
            path+=(mousemove "$qx" "$qy" sleep 0.0167)
        done
        local hz; hz=$(getconf CLK_TCK)
        local t0; t0=$(cpu_ticks "$GAME_PID")
        local x0; x0=$(cpu_ticks "$XVFB_PID")
        local s0; s0=$(date +%s.%N)
        DISPLAY=":$DISP" xdotool "${path[@]}"
        local s1; s1=$(date +%s.%N)
        local t1; t1=$(cpu_ticks "$GAME_PID")
        local x1; x1=$(cpu_ticks "$XVFB_PID")
        DISPLAY=":$DISP" xdotool mouseup 1
        # Presented frames of the drag: those of the whole run less those of a run without it.
        stop_game
        local before=$BASE_PRESENTED after; after=$(presented "$GAME_LOG")
        awk -v a="$t0" -v b="$t1" -v xa="$x0" -v xb="$x1" -v hz="$hz" -v s0="$s0" -v s1="$s1" \
            -v n="$after" -v m="$before" -v w="$w" -v h="$h" -v mv="$moves" 'BEGIN {
            cpu = (b - a) / hz; xcpu = (xb - xa) / hz; wall = s1 - s0; f = n - m; if (f < 1) f = 1;
            printf "drag at %dx%d: %.0f %% of one core over %.1f s, %d frames presented (%.0f a second), %.2f ms of CPU per presented frame (+ X server %.2f), %.2f per pointer move\n",
                   w, h, 100 * cpu / wall, wall, f, f / wall, 1000 * cpu / f, 1000 * xcpu / f, 1000 * cpu / mv }'
    done
}
# The frames a run presents with no drag: the baseline the drag's frames are counted from.
base_presented() {
    start_game "${DRAG_SIZE_W:-1920}" "${DRAG_SIZE_H:-1080}" game
    sleep 5
    stop_game
    BASE_PRESENTED=$(presented "$GAME_LOG")
    BASE_PRESENTED=${BASE_PRESENTED:-0}
}

hover() {
    local w=1280 h=720 r
    for r in $(seq 1 "$runs"); do
        start_game "$w" "$h" game
        stop_point=$(presented "$GAME_LOG")
        # Over the felt, away from every tile and button: nothing changes under the pointer.
        local path=() i
        for i in $(seq 1 120); do
            read -r qx qy < <(screen_point "$w" "$h" "$(awk -v i="$i" 'BEGIN { printf "%.3f", -6 + i * 0.02 }')" 4.3)
            path+=(mousemove "$qx" "$qy" sleep 0.0167)
        done
        local t0; t0=$(cpu_ticks "$GAME_PID")
        DISPLAY=":$DISP" xdotool "${path[@]}"
        local t1; t1=$(cpu_ticks "$GAME_PID")
        stop_game
        local with; with=$(presented "$GAME_LOG")
        echo "hover at ${w}x${h}: 120 moves, $((${with:-0} - ${HOVER_BASE:-0})) frames presented beyond a still run, $(awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 1000 * (b - a) / hz / 120 }') ms of CPU per move"
    done
}
hover_base() {
    start_game 1280 720 game
    sleep 2
    stop_game
    HOVER_BASE=$(presented "$GAME_LOG")
}

shots() {
    for size in 800x600 1024x768 1280x720 1920x1080 2560x1080; do
        local w=${size%x*} h=${size#*x}
        start_game "$w" "$h" game
        DISPLAY=":$DISP" import -window root "$work/table-x-$size-dealt.png"
        read -r px py < <(screen_point "$w" "$h" -4.75 -3.6)
        read -r qx qy < <(screen_point "$w" "$h" -1.5 2.5)
        press "$px" "$py"
        local step
        for step in 1 2 3 4 5 6 7 8; do
            DISPLAY=":$DISP" xdotool mousemove $((px + (qx - px) * step / 8)) $((py + (qy - py) * step / 8))
            sleep 0.05
        done
        sleep 0.3
        DISPLAY=":$DISP" import -window root "$work/table-x-$size-drag.png"
        DISPLAY=":$DISP" xdotool mouseup 1
        echo "shots: $work/table-x-$size-dealt.png $work/table-x-$size-drag.png"
        stop_game
    done
    KEEP=1
}

peer_one() {  # W H
    start_x "$1" "$2"
    spawn_and_paint "$peer_cmd"
    local pid=$APP_PID
    sleep 4
    local cpu; cpu=$(cpu_share "$pid" 10)
    echo "peer $peer at $1x$2: idle $cpu % of one core over 10 s, RSS $(rss_mb "$pid") MB, first frame $FIRST_MS ms"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    stop_x
}
# A card of aisleriot's first column dragged in circles over its table, its window the screen's
# size (1920x1080), as the game's drag is measured: CPU per pointer move of the peer and the X server.
peer_drag_one() {
    local w=1920 h=1080 moves=300
    start_x "$w" "$h"
    spawn_and_paint "$peer_cmd"
    local pid=$APP_PID
    sleep 3
    local win; win=$(DISPLAY=":$DISP" xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [[ -n $win ]] && DISPLAY=":$DISP" xdotool windowsize "$win" "$w" "$h"
    sleep 1.5
    press 136 560
    local path=() i
    for i in $(seq 1 "$moves"); do
        path+=(mousemove "$(awk -v i="$i" 'BEGIN { printf "%d", 960 + 300 * cos(i / 15) }')"
            "$(awk -v i="$i" 'BEGIN { printf "%d", 620 + 200 * sin(i / 15) }')" sleep 0.0167)
    done
    local hz; hz=$(getconf CLK_TCK)
    local t0 x0 s0 t1 x1 s1
    t0=$(cpu_ticks "$pid")
    x0=$(cpu_ticks "$XVFB_PID")
    s0=$(date +%s.%N)
    DISPLAY=":$DISP" xdotool "${path[@]}"
    s1=$(date +%s.%N)
    t1=$(cpu_ticks "$pid")
    x1=$(cpu_ticks "$XVFB_PID")
    DISPLAY=":$DISP" xdotool mouseup 1
    awk -v a="$t0" -v b="$t1" -v xa="$x0" -v xb="$x1" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v n="$moves" \
        -v p="$peer" -v rss="$(rss_mb "$pid")" 'BEGIN {
        cpu = (b - a) / hz; wall = s1 - s0;
        printf "peer %s card drag at 1920x1080: %.0f %% of one core over %.1f s, %.2f ms of CPU per pointer move (+ X server %.2f), RSS %s MB\n",
               p, 100 * cpu / wall, wall, 1000 * cpu / n, 1000 * (xb - xa) / hz / n, rss }'
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    stop_x
}
peer() {
    if ! peer_cmd=$(command -v "$peer" 2>/dev/null) && ! peer_cmd=$(command -v "/usr/games/$peer" 2>/dev/null); then
        echo "peer $peer: not installed"
        return
    fi
    local r
    for r in $(seq 1 "$runs"); do peer_one 1280 720; done
    if [[ $peer == sol ]]; then
        for r in $(seq 1 "$runs"); do peer_drag_one; done
    fi
}

case "$what" in
    idle) idle ;;
    drag) base_presented; drag ;;
    hover) hover_base; hover ;;
    start | quit) idle ;;
    shots) shots ;;
    peer) peer ;;
    all) idle; base_presented; drag; hover_base; hover; peer ;;
    *) echo "usage: $0 [idle|drag|hover|start|quit|shots|peer|all] [okey101]" >&2; exit 2 ;;
esac
