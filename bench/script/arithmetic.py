# A 3,000,000-iteration loop of float and integer arithmetic; every value
# stays exact as a single-precision float.
def run():
    total = 0.0
    bits = 0
    for i in range(3000000):
        total = total + (i % 7) * 0.5 - 1.5
        bits = (bits + (i & 255)) % 65536
    return "%g %d" % (total, bits)

print(run())
