// A fixture of the format check: the same code laid out by hand, so the check must name it.
namespace fixture
{

int  Twice( int n )
{
    return 2*n;
}

}
