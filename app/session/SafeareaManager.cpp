/*
 * Creates the shared scale holder on first use and keeps it for the whole process.
 */
#include "app/session/SafeareaManager.h"

SafeareaManager* SafeareaManager::getInstance()
{
    static SafeareaManager* instance = new SafeareaManager();
    return instance;
}
