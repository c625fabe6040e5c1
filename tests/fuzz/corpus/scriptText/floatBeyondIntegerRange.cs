// Floats beyond the 32-bit range stored in locals: their integer value is
// read by the bitwise or.
function wide()
{
   %low = -1e40;
   %high = 1e10;
   %nan = %high * 0 * %low;
   echo(%low SPC %high SPC (%low | 0) SPC (%high | 0) SPC (%nan | 0));
}
wide();
