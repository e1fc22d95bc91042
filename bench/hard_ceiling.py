#!/usr/bin/env python3
"""How many games the Hard player could win if it opened more often, everything else as played.

Reads the game lines of `okey101-tool simulate ... --ai hard,normal,normal,normal --rotate` runs
(one file per seed) and scores every game again with a share of the Hard seat's unopened rounds
turned into runs-and-groups openings: such a round then scores one of the Hard seat's own
runs-and-groups round scores from the same file (drawn at random), every other seat's score stays
as it was. `bench_hard_opening` (`BM_HardOpeningCeiling`) and a traced run measured that about
21.5 % of the Hard player's unopened rounds could have opened with hindsight of the tiles it drew;
the win rate at that share is what a player that never missed an opening could reach without also
finishing more.

Usage: bench/hard_ceiling.py [--shares 0,0.215,0.25] FILE [FILE ...]
"""
import argparse
import json
import random


def hard_seat(game):
    by = game.get("seatsPlayedBy")
    return by.index(0) if by else 0


def load(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.startswith('{"game"')]


def opened_scores(games):
    scores = []
    for g in games:
        h = hard_seat(g)
        for r in g["rounds"]:
            seat = r["seats"][h]
            if seat["opened"] == "OpenBySerials" and r["finisher"] != h:
                scores.append(seat["score"])
    return scores


def win_rate(games, share, rng, trials):
    if share == 0:
        trials = 1
    pool = opened_scores(games)
    wins = 0
    for _ in range(trials):
        for g in games:
            h = hard_seat(g)
            totals = [0, 0, 0, 0]
            for r in g["rounds"]:
                for i, seat in enumerate(r["seats"]):
                    score = seat["score"]
                    if i == h and seat["opened"] == "NotOpen" and rng.random() < share:
                        score = rng.choice(pool)
                    totals[i] += score
            # Ties count as a win for each tied seat, as the simulation's summary counts them.
            if totals[h] == min(totals):
                wins += 1
    return wins / trials / len(games)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shares", default="0,0.215,0.25")
    parser.add_argument("--trials", type=int, default=5)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    runs = [load(p) for p in args.files]
    print("| unopened rounds opened | Hard wins per seat-game, per file | mean |")
    print("|---|---|---|")
    for share in (float(s) for s in args.shares.split(",")):
        rng = random.Random(7)
        rates = [win_rate(games, share, rng, args.trials) for games in runs]
        per_file = " ".join(f"{r:.3f}" for r in rates)
        print(f"| {share:.3f} | {per_file} | {sum(rates) / len(rates):.4f} |")


if __name__ == "__main__":
    main()
