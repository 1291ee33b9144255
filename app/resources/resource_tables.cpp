/*
 * Gathers the six resource tables with their counts into one record, built on the first call.
 */
#include "app/resources/resource_tables.h"

const ResourceTables& QuilResources() {
    static const ResourceTables tables = {
        {kStringTable, kStringTableSize},   {kMenus, kMenuCount},
        {kAccelerators, kAcceleratorCount}, {kIcons, kIconCount},
        {kToolBars, kToolBarCount},         {kDialogs, kDialogCount},
    };
    return tables;
}
