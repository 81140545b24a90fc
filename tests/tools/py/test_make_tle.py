"""make_tle.py on small inputs in the two source formats."""
import os
import shutil
import tempfile
import unittest

import make_tle as m

ISS_1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927"
ISS_2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"

SGP4_VER = """\
#   ------------------ Verification test cases ----------------------
#                       # TEME example
1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753
2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667     0.00      4320.0        360.00
#   DELTA 1 DEB         # near earth normal drag equation
#                       # perigee = 377.26km, so moderate drag case
1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985
2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774      0.0      2880.0        120.00
#   BROKEN              # checksum made wrong on purpose
1 33333U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534
2 33333  96.4736 157.9986 9950000 244.0492 110.6523  4.00004038 10708      0.0      1440.0        120.00
"""

GPREDICT = """\

[25544]
VERSION=1.1
NAME=ISS (ZARYA)
NICKNAME=ISS
TLE1=%s
TLE2=%s

[41617]
VERSION=1.1
NAME=1KUNS-PF
TLE1=1 41617U 16040U   18020.92263222  .00002489  00000-0  10617-3 0  9990
TLE2=2 41617  97.4368  87.1954 0011425  46.9108 313.3084 15.2381311

[43013]
VERSION=1.1
NAME=
TLE1=1 43013U 17073A   18020.90595486 -.00000036  00000-0  37063-5 0  9990
TLE2=2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015
""" % (ISS_1, ISS_2)


class MakeTle(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.ver = os.path.join(self.dir, "SGP4-VER.TLE")
        self.gp = os.path.join(self.dir, "satellites.dat")
        with open(self.ver, "w") as f:
            f.write(SGP4_VER)
        with open(self.gp, "w") as f:
            f.write(GPREDICT)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_verification_sets_get_their_names_and_lose_the_time_span_columns(self):
        sets, rejected = m.read_sgp4_ver(self.ver)
        self.assertEqual(rejected, 1)  # the set with the wrong checksum
        self.assertEqual([s[0] for s in sets], ["NORAD 00005", "DELTA 1 DEB"])
        for _, l1, l2 in sets:
            self.assertEqual((len(l1), len(l2)), (69, 69))
        self.assertTrue(sets[0][2].endswith("413667"))

    def test_gpredict_sections_become_sets(self):
        sets, rejected = m.read_gpredict(self.gp)
        self.assertEqual(rejected, 1)  # line 2 cut short
        self.assertEqual(sets[0], ("ISS (ZARYA)", ISS_1, ISS_2))
        self.assertEqual(sets[1][0], "NORAD 43013")

    def test_written_files_are_three_line_sets_and_repeat_byte_for_byte(self):
        out = os.path.join(self.dir, "tle")
        self.assertEqual(m.main(["--sgp4-ver", self.ver, "--gpredict", self.gp, "--out", out]), 0)
        with open(os.path.join(out, "gpredict.txt"), "rb") as f:
            first = f.read()
        self.assertEqual(first.decode("ascii").split("\n")[:3], ["ISS (ZARYA)", ISS_1, ISS_2])
        self.assertEqual(m.main(["--sgp4-ver", self.ver, "--gpredict", self.gp, "--out", out]), 0)
        with open(os.path.join(out, "gpredict.txt"), "rb") as f:
            self.assertEqual(f.read(), first)

    def test_the_default_selection_takes_the_listed_sets_of_the_category_in_the_files_order(self):
        visual = os.path.join(self.dir, "visual.cat")
        with open(visual, "w") as f:
            f.write("Brightest\n43013\n25544\n41617\n")
        pick = os.path.join(self.dir, "first-start.txt")
        out = os.path.join(self.dir, "tle")
        args = ["--sgp4-ver", self.ver, "--gpredict", self.gp, "--visual", visual, "--pick", pick, "--out", out]

        def run(listed):
            with open(pick, "w") as f:
                f.write(listed)
            shutil.rmtree(out, ignore_errors=True)
            return m.main(args)

        # Comment lines and notes after the number; the category's 43013 is not listed.
        self.assertEqual(run("# satellites of the first start\n\n25544 ISS (ZARYA)  crewed station\n"), 0)
        with open(os.path.join(out, "visual.txt")) as f:
            self.assertEqual(f.read().split("\n"), ["ISS (ZARYA)", ISS_1, ISS_2, ""])
        # gpredict.txt's order, not the list's.
        self.assertEqual(run("43013\n25544\n"), 0)
        with open(os.path.join(out, "visual.txt")) as f:
            self.assertEqual(f.read().split("\n")[::3], ["ISS (ZARYA)", "NORAD 43013", ""])
        # A listed satellite outside the category, or one without a well-formed set (41617's line 2
        # is cut short), is an error and writes no selection.
        for listed in ("25544\n99999\n", "25544\n41617\n"):
            self.assertEqual(run(listed), 1, listed)
            self.assertFalse(os.path.exists(os.path.join(out, "visual.txt")), listed)
        with self.assertRaisesRegex(ValueError, "not in the category: NORAD 99999"):
            m.pick_sets(m.read_gpredict(self.gp)[0], {25544}, {25544, 99999})
        with self.assertRaisesRegex(ValueError, "no set in gpredict.txt for NORAD 41617"):
            m.pick_sets(m.read_gpredict(self.gp)[0], {25544, 41617}, {41617})
        # The category and the list go together.
        with self.assertRaises(SystemExit):
            m.main(args[:6] + ["--out", out])

    def test_names_that_would_read_as_element_lines_are_guarded(self):
        cases = [("", "00005", "NORAD 00005"), ("1KUNS-PF", "41617", "#1KUNS-PF"),
                 ("2ND STAGE", "1", "#2ND STAGE"), ("  ISS   (ZARYA) ", "25544", "ISS (ZARYA)")]
        for name, norad, expected in cases:
            self.assertEqual(m.safe_name(name, norad), expected)

    def test_checksum_counts_digits_and_minus_signs(self):
        self.assertEqual(m.checksum(ISS_1), 7)
        self.assertEqual(m.checksum(ISS_2), 7)
        self.assertFalse(m.well_formed(ISS_1, ISS_2[:-1] + "8"))
        self.assertFalse(m.well_formed(ISS_1, ISS_2.replace("25544", "25545", 1)))


if __name__ == "__main__":
    unittest.main()
