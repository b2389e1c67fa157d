// zrp417e: the desktop programming software.
#include "app/startup.h"

int main(int argc, char** argv) { return zrp::app::Main(argc, argv); }
