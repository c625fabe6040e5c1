// Every form of address reaches the opener as exactly one argument, as it is.
gotoWebPage("https://example.org/a b?x=1&y=2");
gotoWebPage("page.html");
gotoWebPage("docs");
gotoWebPage("example.org/path");
gotoWebPage("a b \"quoted\" ;$(touch x) `touch y` 'z'");
quit();
