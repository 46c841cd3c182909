#include "BorderWorkflowModel.h"
