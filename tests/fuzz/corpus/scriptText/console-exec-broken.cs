function beforeTheError() { return "declared before the error"; }
$brokenRan = "ran";
this is no statement;
