// With OpenAL Soft but no device to open (no back end named in its
// configuration) the driver does not start.
exec("neutral.cs");
