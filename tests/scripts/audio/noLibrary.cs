// Without the OpenAL library the driver does not start, silently.
exec("neutral.cs");
