#!/usr/bin/env bash
# `okey101-tool profile` never stores what the game would refuse to read, reads no more than a
# profile may take, and quotes only a short prefix of a bad argument.
set -u
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# expect_refused NAME FILE < json: exit 2, a message on stderr, no file written.
expect_refused() {
  local name="$1" file="$2" rc
  "$tool" profile write "$file" > "$dir/out" 2> "$dir/err"
  rc=$?
  [[ $rc -eq 2 ]] || fail "$name: exit $rc, expected 2"
  [[ -s "$dir/err" ]] || fail "$name: no message"
  [[ ! -e "$file" ]] || fail "$name: the file was written"
  (( $(wc -c < "$dir/err") < 400 )) || fail "$name: a message of $(wc -c < "$dir/err") bytes"
  echo "$name: $(cat "$dir/err")"
}

flags="$(yes true | head -n 1000000 | paste -sd, -)"
echo "{\"DeckConditions\": [$flags]}" | expect_refused "a million deck flags" "$dir/deck.dat"
name="$(head -c 1100000 /dev/zero | tr '\0' a)"
echo "{\"PlayerName\": \"$name\"}" | expect_refused "a 1.1 MB name" "$dir/name.dat"
echo "{\"$name\": 1}" | expect_refused "a 1.1 MB unknown key" "$dir/key.dat"

# Just below the limits the profile is written and reads back.
flags="$(yes false | head -n 200000 | paste -sd, -)"
echo "{\"DeckConditions\": [$flags]}" | "$tool" profile write "$dir/big.dat" > /dev/null || fail "200000 flags refused"
"$tool" profile dump "$dir/big.dat" > "$dir/big.json" || fail "the written profile does not read"
grep -c "^    false" "$dir/big.json" | grep -qx 200000 || fail "the flags did not read back"

# dump reads at most the reader's limit.
timeout 20 "$tool" profile dump /dev/zero > /dev/null 2> "$dir/err"
rc=$?
[[ $rc -eq 2 ]] || fail "dump /dev/zero: exit $rc, expected 2"
grep -q "larger than" "$dir/err" || fail "dump /dev/zero: $(cat "$dir/err")"

# Bad arguments are quoted short (100 KB: the most one argument of a command line may take).
arg="$(head -c 100000 /dev/zero | tr '\0' a)"
"$tool" profile convert-legacy "$dir" "$arg" > /dev/null 2> "$dir/err"
[[ $? -eq 2 ]] || fail "a long extra argument was accepted"
(( $(wc -c < "$dir/err") < 200 )) || fail "a long argument was quoted whole"
grep -q "unexpected argument 'aaaa" "$dir/err" || fail "no quoted prefix: $(head -c 200 "$dir/err")"
echo "all refused as expected"
