# Word and token functions over a 100 KB text of 1,024 lines of 16 words: the
# lines are taken off the front one by one (each time keeping the rest of the
# text), and each line's words are counted and read. Twelve passes; the words
# and their letters counted.
def run():
    text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi"
    for _ in range(10):
        text = text + "\n" + text
    words = 0
    letters = 0
    for _ in range(12):
        rest = text
        while rest != "":
            line, _, rest = rest.partition("\n")
            line_words = line.split()
            for j in range(len(line_words)):
                letters += len(line_words[j])
            words += len(line_words)
    return "%d %d %d" % (words, letters, len(text))

print(run())
