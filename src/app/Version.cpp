// Placeholder translation unit until the first game sources land.
namespace tovi_app {
const char* libraryName() {
    return "tovi";
}
}  // namespace tovi_app
