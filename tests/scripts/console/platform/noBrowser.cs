// Without an opener on the path the call says so and the run goes on.
gotoWebPage("example.org");
echo("still running");
quit();
