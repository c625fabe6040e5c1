# Global variables read and written in two passes of 1,000,000 steps: a score
# stepped and wrapped, the laps counted and the last step kept.
def run():
    global score, step, laps, last
    score = 0
    step = 3
    laps = 0
    for _ in range(2):
        for i in range(1000000):
            score = score + step
            if score >= 1000:
                score = score - 1000
                laps = laps + 1
            last = i
    return "%d %d %d" % (score, laps, last)

print(run())
