echo("before the fatal error");
quitWithErrorMessage("boom");
echo("after the fatal error");
