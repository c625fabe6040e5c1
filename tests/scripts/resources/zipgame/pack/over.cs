echo("over.cs from the loose file");
