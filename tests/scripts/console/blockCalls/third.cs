echo("third runs as " @ fileName($Con::File));
