// A shared object that is no module: it has no tables for the platform.
extern "C" __attribute__((visibility("default"))) int NotAModule(void) {
  return 1;
}
