#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fits the difficulty model to players' solving times and reports how well
it ranks hands it was not fitted on.

    scripts/rating/calibrate.py [--traits build/bin/tavimo-rating-traits]
                                [--data ../shared/data/human-difficulty.csv]

Needs python3-numpy and python3-scipy (Debian packages). It runs
tavimo-rating-traits on the data's hands, fits the constants of
src/rating/model.h by least squares on ln(seconds), prints them as they
go into that file, the k-fold cross-validated Spearman rank correlation
(fixed seeds), the correlation of the model as built, and the level
bounds that split the data's hands into fifths.
"""

import argparse
import csv
import subprocess
import sys

import numpy as np
from scipy.optimize import minimize
from scipy.stats import spearmanr

FOLDS = 5
SEEDS = (1, 2, 3, 4, 5)
RIDGE = 1e-4  # keeps the tree weights finite where a trait barely occurs


def read_players(path):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    return [r["hand"] for r in rows], np.array([float(r["mean_seconds"]) for r in rows])


def read_traits(tool, hands):
    out = subprocess.run([tool], input="\n".join(hands) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    # hand, seconds, hand.TRAIT..., TRAIT..., then the three operations
    header = out[0].split("\t")
    first_tree = next(i for i in range(2, len(header)) if not header[i].startswith("hand."))
    end = header.index("op1")
    hand_names = [name[len("hand."):] for name in header[2:first_tree]]
    tree_names = header[first_tree:end]
    index = {h: i for i, h in enumerate(hands)}
    owner, tree_rows, hand_rows, built = [], [], {}, {}
    for line in out[1:]:
        fields = line.split("\t")
        if fields[1] == "invalid":
            sys.exit(f"not a valid hand: {fields[0]}")
        i = index[fields[0]]
        owner.append(i)
        built[i] = float(fields[1])
        hand_rows[i] = [float(v) for v in fields[2:first_tree]]
        tree_rows.append([float(v) for v in fields[first_tree:end]])
    missing = [h for h in hands if index[h] not in hand_rows]
    if missing:
        sys.exit(f"hands without a solution: {missing[:5]}")
    owner = np.array(owner)
    if np.any(np.diff(owner) < 0):
        sys.exit("the tool's rows are not in the data's order")
    starts = np.r_[0, np.flatnonzero(np.diff(owner)) + 1]
    H = np.array([hand_rows[i] for i in range(len(hands))])
    built = np.array([built[i] for i in range(len(hands))])
    return hand_names, tree_names, np.array(tree_rows), starts, H, built


class Model:
    """ln(seconds) = base + H.v - ways * ln(sum over trees of exp(-X.w))"""

    def __init__(self, X, starts, H):
        self.X, self.starts, self.H = X, starts, H
        self.k, self.m = X.shape[1], H.shape[1]

    def predict(self, p):
        w, v, base, ways = p[:self.k], p[self.k:self.k + self.m], p[-2], p[-1]
        cost = self.X @ w
        low = np.minimum.reduceat(cost, self.starts)
        sums = np.add.reduceat(np.exp(-(cost - np.repeat(low, np.diff(np.r_[self.starts, len(cost)])))),
                               self.starts)
        return base + self.H @ v - ways * (np.log(sums) - low)

    def fit(self, y, mask):
        def loss(p):
            return np.mean((self.predict(p) - y)[mask] ** 2) + RIDGE * np.sum(p[:self.k] ** 2)
        start = np.r_[np.zeros(self.k + self.m), np.mean(y), 0.3]
        return minimize(loss, start, method="L-BFGS-B").x


def cross_validated(model, y):
    n = len(y)
    scores = []
    for seed in SEEDS:
        order = np.random.default_rng(seed).permutation(n)
        predicted = np.zeros(n)
        for fold in range(FOLDS):
            train = np.ones(n, bool)
            train[order[fold::FOLDS]] = False
            predicted[~train] = model.predict(model.fit(y, train))[~train]
        scores.append(spearmanr(predicted, y).correlation)
    return np.array(scores)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--traits", default="build/bin/tavimo-rating-traits")
    parser.add_argument("--data", default="../shared/data/human-difficulty.csv")
    args = parser.parse_args()

    hands, seconds = read_players(args.data)
    y = np.log(seconds)
    hand_names, tree_names, X, starts, H, built = read_traits(args.traits, hands)
    model = Model(X, starts, H)

    ways_alone = -np.diff(np.r_[starts, len(X)])
    print(f"hands: {len(hands)}")
    print(f"baseline, more solving trees is easier: Spearman {spearmanr(ways_alone, y).correlation:.3f}")

    p = model.fit(y, np.ones(len(y), bool))
    fitted = model.predict(p)
    print(f"fitted on all: Spearman {spearmanr(fitted, y).correlation:.3f}")
    cv = cross_validated(model, y)
    print(f"{FOLDS}-fold cross-validated Spearman over seeds {SEEDS}: "
          f"mean {cv.mean():.3f}, min {cv.min():.3f}, max {cv.max():.3f}")
    print(f"model as built (src/rating/model.h): Spearman {spearmanr(built, seconds).correlation:.3f}")

    print("\nconstants for src/rating/model.h:")
    print(f"  kBase = {p[-2]:.3f}")
    print("  kTraitWeights = {" + ", ".join(f"{w:.3f}" for w in p[:model.k]) + "}  // "
          + ", ".join(tree_names))
    print("  kHandWeights = {" + ", ".join(f"{v:.3f}" for v in p[model.k:-2]) + "}  // "
          + ", ".join(hand_names))
    print(f"  kWays = {p[-1]:.3f}")
    fifths = np.quantile(np.exp(fitted), [0.2, 0.4, 0.6, 0.8])
    print("  fifths of the predicted seconds: " + ", ".join(f"{b:.2f}" for b in fifths))
    counts = np.bincount(np.searchsorted(np.round(fifths, 1), built, side="left"),
                         minlength=5)
    print("  hands per level as built, with those bounds to 0.1 s: "
          + " ".join(str(c) for c in counts))


if __name__ == "__main__":
    main()
