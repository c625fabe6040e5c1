# 200,000 text appends: numbers appended to a line, which is measured and
# started again after every 1,000; the total length in thousands.
def run():
    total = 0
    line = ""
    for i in range(200000):
        line = line + " " + str(i)
        if i % 1000 == 999:
            total = total + len(line)
            line = ""
    return "%g" % (total / 1000)

print(run())
