# 1,000,000 method calls on one object, each adding its argument to a field
# of the object: 999999.
class Counter:
    def __init__(self):
        self.n = 0

    def add(self, k):
        self.n = self.n + k


def run():
    counter = Counter()
    for i in range(1000000):
        counter.add(i % 3)
    return counter.n

print(run())
