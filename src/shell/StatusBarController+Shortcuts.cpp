#include "StatusBarController.h"
