#pragma once
// Every window class of the program, for code that touches several of them.
#include "ui/mainwindow/formset.h"
#include "ui/mainwindow/tform1.h"
#include "ui/windows/windowheaders.h"
