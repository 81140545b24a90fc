"""make_star_data.py on small inputs in the source formats."""
import json
import os
import shutil
import tempfile
import unittest

import make_star_data as m

BSC = """\
# From the Bright Star Catalogue, 5th Revised Ed.,
#    Dec      RA   Mag         Name  BSN     HD    SAO
-16.7161  6.7525 -1.46 "  9Alp CMa" 2491  48915 151881
-60.8353 14.6600 -0.01 "   Alp1Cen" 5459 128620 252838
 -8.2017  5.2423  0.12 " 19Bet Ori" 1713  34085 131907
 54.9253 13.3987  2.27 " 79Zet UMa" 5054 116656  28737
 -1.9425  5.6793  1.70 " 50Zet Ori" 1948  37742 132444
 50.0000 11.5000  5.64 "          " 4444  99999      0
"""

CROSS_ID = """\
# HIP\t\tSAO\tHD\tHR
32349\t\t151881\t48915\t2491
71683\t\t252838\t128620\t5459
24436\t\t131907\t34085\t1713
65378\tA\t28737\t116656\t5054
65377\tB\t28737\t116656\t5054
56820\t\t0\t99999\t4444
"""

HIP_PM = """\
# HIP\tpmRA(mas/yr)\tpmDE(mas/yr)
32349\t-546.01\t-1223.07
71683\t-3678.19\t482.88
"""


def star(hip, ra, dec, mag, bv):
    return {"type": "Feature", "id": hip, "properties": {"mag": mag, "bv": bv},
            "geometry": {"type": "Point", "coordinates": [ra if ra <= 180 else ra - 360, dec]}}


D3_STARS = {"type": "FeatureCollection", "features": [
    star(32349, 101.2872, -16.7161, -1.44, "0.009"),
    star(71683, 219.9021, -60.8340, -0.01, "0.710"),
    star(24436, 78.6345, -8.2016, 0.18, ""),
    # Mizar's B component sits 14" from A; A is the nearer one to the catalogue place.
    star(65378, 200.9814, 54.9254, 2.23, "0.057"),
    star(65377, 200.9850, 54.9216, 3.88, "0.130"),
    # A wrong cross-identification: 70 degrees away.
    star(56820, 174.7, -20.0, 10.13, "0.5"),
]}


class JoinAndCrossReferences(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        for name, text in (("BSC", BSC), ("cross-id.dat", CROSS_ID), ("hip_pm.dat", HIP_PM)):
            with open(os.path.join(self.dir, name), "w") as f:
                f.write(text)
        self.log = []
        bsc = m.read_xplanet_bsc(os.path.join(self.dir, "BSC"))
        hr_to_hip, self.hip_to_hr = m.read_cross_id(os.path.join(self.dir, "cross-id.dat"))
        pm = m.read_hip_pm(os.path.join(self.dir, "hip_pm.dat"))
        d3 = {f["id"]: f for f in D3_STARS["features"]}
        self.stars = {s["hr"]: s for s in m.join_bright_stars(bsc, hr_to_hip, d3, pm, self.log.append)}

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_join_takes_place_colour_and_motion_of_the_nearest_hip_star(self):
        sirius = self.stars[2491]
        self.assertEqual(sirius["hip"], 32349)
        self.assertAlmostEqual(sirius["ra"], 101.2872)
        self.assertEqual(sirius["bv"], 0.009)
        self.assertEqual(sirius["pm"], (-546.01, -1223.07))
        self.assertEqual(sirius["v"], -1.46)  # V stays the catalogue's
        self.assertEqual(self.stars[5054]["hip"], 65378)
        # A missing B-V and a missing motion get the defaults.
        self.assertEqual(self.stars[1713]["bv"], m.DEFAULT_BV)
        self.assertEqual(self.stars[1713]["pm"], (0.0, 0.0))

    def test_far_or_missing_partners_keep_the_catalogue_place(self):
        wrong = self.stars[4444]
        self.assertIsNone(wrong["hip"])
        self.assertAlmostEqual(wrong["ra"], 11.5 * 15)
        self.assertEqual(wrong["dec"], 50.0)
        self.assertEqual(wrong["pm"], (0.0, 0.0))
        self.assertIsNone(self.stars[1948]["hip"])  # no HIP entry at all
        self.assertTrue(any("HR 4444" in line for line in self.log))

    def test_refs_columns(self):
        cons = [("Cen", "Centaurus", 0, 0), ("CMa", "Canis Major", 0, 0), ("Ori", "Orion", 0, 0),
                ("UMa", "Ursa Major", 0, 0)]
        lines = {int(l[0:4]): l for l in m.refs_lines(list(self.stars.values()), cons, self.log.append)}
        alp1cen = lines[5459]
        # Columns are 1-based: HR 1-4, SAO 6-11, constellation 26-27, Flamsteed 29-31, Greek 33-34,
        # superscript 36.
        self.assertEqual(alp1cen[5:11].strip(), "252838")
        self.assertEqual(alp1cen[25:27].strip(), "1")
        self.assertEqual(alp1cen[28:31].strip(), "")
        self.assertEqual(alp1cen[32:34].strip(), "1")
        self.assertEqual(alp1cen[35], "1")
        sirius = lines[2491]
        self.assertEqual((sirius[25:27].strip(), sirius[28:31].strip(), sirius[32:34].strip()), ("2", "9", "1"))
        self.assertEqual(len(sirius.rstrip()), 34)  # no superscript
        zeta = lines[5054]
        self.assertEqual((zeta[25:27].strip(), zeta[28:31].strip(), zeta[32:34].strip()), ("4", "79", "6"))
        nameless = lines[4444]
        self.assertEqual(nameless.rstrip(), "4444")  # SAO 0 is no number

    def test_starnames_map_hip_to_hr_and_keep_the_joined_components_name(self):
        names = {"32349": {"name": "Sirius"}, "65377": {"name": "Alcor-ish"}, "65378": {"name": "Mizar"},
                 "99999": {"name": "Not in the BSC"}, "24436": {"name": ""}}
        lines = m.starnames_lines(names, self.hip_to_hr, list(self.stars.values()))
        self.assertEqual(lines, ["2491 Sirius", "5054 Mizar"])
        self.assertEqual(lines[0][0:4], "2491")
        self.assertEqual(lines[0][5:].rstrip(), "Sirius")


class ConstellationsAndOutline(unittest.TestCase):
    D3_CONS = {"features": [
        {"id": "And", "properties": {"name": "Andromeda"}, "geometry": {"coordinates": [0.75, 43]}},
        {"id": "Ser", "properties": {"name": "Serpens Caput"}, "geometry": {"coordinates": [-127.5, 5]}},
        {"id": "Ser", "properties": {"name": "Serpens Cauda"}, "geometry": {"coordinates": [-79.5, 3]}},
        {"id": "Sgr", "properties": {"name": "Sagittarius"}, "geometry": {"coordinates": [-67.5, -34.5]}},
    ]}

    def test_label_places_and_names_in_their_columns(self):
        cons = m.constellations(self.D3_CONS)
        self.assertEqual([c[0] for c in cons], ["And", "Ser", "Sgr"])  # Serpens once
        lines = m.cons_lines(cons)
        # Positions 0-2 abbreviation, 4-8 and 10-15 label place in arcminutes.
        self.assertEqual(lines[0][0:3], "And")
        self.assertEqual(int(lines[0][4:9]), 45)
        self.assertEqual(int(lines[0][10:16]), 2580)
        self.assertEqual(int(lines[2][4:9]), round(292.5 * 60))
        self.assertEqual(int(lines[2][10:16]), -2070)
        names = m.connames_lines(cons)
        self.assertEqual(names[1][0:6].rstrip(), "Ser")
        self.assertEqual(names[1][6:26].rstrip(), "Serpens")
        self.assertEqual(names[2][6:26].rstrip(), "Sagittarius")

    def test_figure_vertices_become_hr_pairs(self):
        bsc = [{"hr": 1, "ra": 10.0, "dec": 10.0}, {"hr": 2, "ra": 11.0, "dec": 10.0},
               {"hr": 3, "ra": 11.0, "dec": 11.0}]
        lines_json = {"features": [
            {"id": "Abc", "geometry": {"coordinates": [
                [[10.0, 10.0], [11.0, 10.0], [11.0, 11.0]],
                [[11.0, 11.0], [11.0, 10.0]],             # the same segment backwards: once only
                [[11.0, 11.0], [30.0, 30.0]],             # a vertex without a bright star: dropped
            ]}}]}
        log = []
        self.assertEqual(m.conlines_lines(lines_json, bsc, log.append), ["Abc 1 2", "Abc 2 3"])

    def test_outline_fixed_columns(self):
        mw = {"features": [{"geometry": {"coordinates": [[[
            [0.0, 0.0], [0.001, 0.0001], [-90.0, -0.5], [15.0, 45.25], [0.0, 0.0]]]]}}]}
        lines = m.milkyway_lines(mw)
        self.assertTrue(lines[0].startswith(";"))
        points = lines[1:]
        self.assertEqual(len(points), 4)  # the second point rounds onto the first

        def parse(line):
            # Positions 0-3 keyword, 5-6 h, 8-9 m, 11-12 s, 14-17 degrees with sign, 18-20 arcminutes.
            return (line[0:4], int(line[5:7]), int(line[8:10]), int(line[11:13]), line[14:18].rstrip(),
                    int(line[18:21].rstrip()))

        self.assertEqual(parse(points[0]), ("MOVE", 0, 0, 0, "+00", 0))
        self.assertEqual(parse(points[1]), ("DRAW", 18, 0, 0, "-00", 30))  # -0 deg 30 min keeps its sign
        self.assertEqual(parse(points[2]), ("DRAW", 1, 0, 0, "+45", 15))
        self.assertEqual(parse(points[3])[0], "DRAW")


if __name__ == "__main__":
    unittest.main()
