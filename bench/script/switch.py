# A state machine stepped 3,000,000 times: the state's name picks the next
# state; the count of each state's visits.
def run():
    state = "idle"
    idle = walk = run_ = jump = fall = 0
    for _ in range(3000000):
        if state == "idle":
            idle += 1
            state = "walk"
        elif state == "walk":
            walk += 1
            state = "run"
        elif state == "run":
            run_ += 1
            state = "jump"
        elif state == "jump":
            jump += 1
            state = "fall"
        elif state == "fall":
            fall += 1
            state = "idle"
    return "%d %d %d %d %d" % (idle, walk, run_, jump, fall)

print(run())
