// Copies every line printed since start-up into console.log.
setLogMode(6);
echo("start-up logged");
quit();
