# 5,000,000 reads and 5,000,000 writes of the fields of an object with 20
# fields: 250,000 passes over the fields, f0 + f19 at the end is 500000.
class Record:
    pass


def run():
    record = Record()
    record.f0 = 0
    record.f1 = 0
    record.f2 = 0
    record.f3 = 0
    record.f4 = 0
    record.f5 = 0
    record.f6 = 0
    record.f7 = 0
    record.f8 = 0
    record.f9 = 0
    record.f10 = 0
    record.f11 = 0
    record.f12 = 0
    record.f13 = 0
    record.f14 = 0
    record.f15 = 0
    record.f16 = 0
    record.f17 = 0
    record.f18 = 0
    record.f19 = 0
    for i in range(250000):
        record.f0 = record.f0 + 1
        record.f1 = record.f1 + 1
        record.f2 = record.f2 + 1
        record.f3 = record.f3 + 1
        record.f4 = record.f4 + 1
        record.f5 = record.f5 + 1
        record.f6 = record.f6 + 1
        record.f7 = record.f7 + 1
        record.f8 = record.f8 + 1
        record.f9 = record.f9 + 1
        record.f10 = record.f10 + 1
        record.f11 = record.f11 + 1
        record.f12 = record.f12 + 1
        record.f13 = record.f13 + 1
        record.f14 = record.f14 + 1
        record.f15 = record.f15 + 1
        record.f16 = record.f16 + 1
        record.f17 = record.f17 + 1
        record.f18 = record.f18 + 1
        record.f19 = record.f19 + 1
    return record.f0 + record.f19

print(run())
