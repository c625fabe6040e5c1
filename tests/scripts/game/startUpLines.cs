// The lines korval prints before the entry script runs: the only test whose
// expected output holds them (every other test leaves them out; they are
// listed in tests/scripts/startUpLines.txt).
quit();
