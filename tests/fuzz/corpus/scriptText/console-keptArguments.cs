// A behavior instance %nno component takes aviorField("spforeed", "how fastÓ", "float", "0.5");
echo(LoneBehavior.createInstance() > 0);
