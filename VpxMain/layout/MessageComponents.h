// The built-in message, status, error and alert components: the windows of the message area, the status strip
// and the controller's error dialog behind the layout window's component interfaces.
#pragma once
#include "VpxMain/layout/LayoutComponents.h"

ILayoutStatusArea* CreateBuiltInStatusArea(CLayoutMng& layout);
ILayoutMessageArea* CreateBuiltInMessageArea(CLayoutMng& layout, CDC* background, int width, int height);
ILayoutErrorDialog* CreateBuiltInErrorDialog(CLayoutMng& layout);
// The modeless alert (mode 0), reporting its buttons to the layout window; null when it cannot be made.
ILayoutAlertDialog* CreateBuiltInAlertDialog(CLayoutMng& layout);
