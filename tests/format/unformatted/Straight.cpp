// A fixture of the format check: laid out as clang-format writes it, so the check passes it.
namespace fixture {

int Twice(int n) { return 2 * n; }

}  // namespace fixture
