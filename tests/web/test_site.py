"""The built site as files: within its size budget, and every file it serves is in the service worker's list."""
import json
import os
import re
import unittest

from webtest import SITE

LIMIT = 10 * 1000 * 1000  # bytes: what a phone downloads on the first visit


class Site(unittest.TestCase):
    def test_whole_site_within_ten_megabytes(self):
        sizes = {name: os.path.getsize(os.path.join(SITE, name)) for name in os.listdir(SITE)}
        total = sum(sizes.values())
        biggest = ", ".join(f"{n} {s / 1e6:.2f} MB" for n, s in sorted(sizes.items(), key=lambda i: -i[1])[:3])
        self.assertLessEqual(total, LIMIT, f"the site is {total / 1e6:.2f} MB (largest: {biggest})")

    def test_the_service_worker_lists_every_other_file(self):
        with open(os.path.join(SITE, "sw.js")) as f:
            listed = json.loads(re.search(r"var FILES = (\[.*?\]);", f.read()).group(1))
        self.assertEqual(sorted(listed), sorted(["./"] + [n for n in os.listdir(SITE) if n != "sw.js"]))


if __name__ == "__main__":
    unittest.main()
