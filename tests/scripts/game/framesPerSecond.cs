// "$fps::real" and "$fps::virtual" are published about 0.75 s after the first
// frame, as "%4.1f": unset before, then a positive number with one decimal,
// padded to four characters.
$Pref::timeManagerProcessInterval = 10;
echo("at start: [" @ $fps::real @ "] [" @ $fps::virtual @ "]");

function readsAsRate(%text)
{
   return strlen(%text) >= 4 && trim(%text) $= mFloatLength(%text, 1) && %text > 0;
}

function check()
{
   echo("after 1.2 s: real " @ readsAsRate($fps::real) @ ", virtual " @ readsAsRate($fps::virtual));
   quit();
}

schedule(1200, 0, check);
