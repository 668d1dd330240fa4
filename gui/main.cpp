#include "application.h"
#include "startup.h"

int main(int argc, char* argv[])
{
    initQuelvarResources();
    Application app(argc, argv);
    return runQuelvar(app);
}
