// String ids of the labels that the part drawing writes on the two-row parts. The control's resource script
// holds the texts under these ids, so the file is plain preprocessor definitions that it can include.
#pragma once

#define IDS_LABEL_CNT 1054
#define IDS_LABEL_GRP 1055
#define IDS_LABEL_TMR 1056
