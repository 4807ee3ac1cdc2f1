#!/usr/bin/env python3
"""The page's picture for the README: the main screen in headless chromium
at twice the screen's size.   tests/web/screenshot.py SITE_DIR OUT.png"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Browser  # noqa: E402
from page_test import is_main, page  # noqa: E402

b = Browser(width=1640, height=1110)
try:
    b.open(page(sys.argv[1]))
    b.wait_screen('main screen', is_main, 90)
    time.sleep(1)
    b.screenshot(sys.argv[2])
finally:
    b.close()
