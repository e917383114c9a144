/*
 * Gives the toolkit a newly created MyLogGui each time it asks for a log target.
 */
#include "MyAppTraits.h"

#include "MyLogGui.h"

wxLog* MyAppTraits::CreateLogTarget()
{
    return new MyLogGui;
}
