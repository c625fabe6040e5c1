// Korval sample game: the start-up script.
echo("Korval sample game");
quit();
