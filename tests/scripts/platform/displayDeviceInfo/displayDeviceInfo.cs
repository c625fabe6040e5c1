// The display adapter's ids, whatever the machine has (VEN_0000 without a
// card), and the queries of a platform without a registry.
initDisplayDeviceInfo();
echo(strlen($PCI_VEN) SPC strlen($PCI_DEV) SPC getSubStr($PCI_VEN, 0, 4) SPC getSubStr($PCI_DEV, 0, 4));
echo(isKoreanBuild());
quit();
