# 100,000 objects created with a name, found by that name and deleted: the
# number found, 100000. Objects live in tables by id and by name, as an
# engine keeps them.
by_id = {}
by_name = {}
next_id = 1


class Item:
    def __init__(self, name):
        global next_id
        self.id = next_id
        self.name = name
        next_id += 1
        by_id[self.id] = self
        by_name[name] = self

    def delete(self):
        del by_id[self.id]
        del by_name[self.name]


def run():
    found = 0
    for i in range(100000):
        item = Item("Item" + str(i))
        if ("Item" + str(i)) in by_name:
            found += 1
        item.delete()
    return found

print(run())
