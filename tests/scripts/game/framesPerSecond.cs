// "$fps::real" and "$fps::virtual" are published about 0.75 s after the first
// frame, as "%4.1f": unset before, then a positive number with one decimal,
// padded to four characters.
$Pref::timeManagerProcessInterval = 10;
echo("at start: [" @ $fps::real @ "] [" @ $fps::virtual @ "]");

function readsAsRate(%text)
{
   return strlen(%text) >= 4 && trim(%text) $= mFloatLength(%text, 1) && %text > 0;
}

// On a busy machine one frame can take longer than the wait, so the figures
// may come a few frames after it.
function check(%looks)
{
   if (!(readsAsRate($fps::real) && readsAsRate($fps::virtual)) && %looks < 100)
   {
      schedule(100, 0, check, %looks + 1);
      return;
   }
   echo("after 1.2 s: real " @ readsAsRate($fps::real) @ ", virtual " @ readsAsRate($fps::virtual));
   quit();
}

schedule(1200, 0, check, 0);
