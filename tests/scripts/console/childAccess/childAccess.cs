// Children by computed internal name and declarations with computed classes,
// the same whether the code was compiled from the text or loaded from its
// compiled file.
$Scripts::ignoreDSOs = 1;
exec("forms.cs");
childAccessForms();
$Scripts::ignoreDSOs = 0;
exec("forms.cs");
childAccessForms();
quit();
