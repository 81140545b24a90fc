// Reference values for the planet tests, computed once with the astronomia package's own
// JavaScript (an evaluation of the same VSOP87B and ELP/MPP02 series independent of ours).
// Usage (from this folder, after `npm ci`): node reference.mjs
// Writes tests/data/platform/vsop87_astronomia.txt and tests/data/astro/planet_places_astronomia.txt.
import fs from 'fs'
import path from 'path'
import { fileURLToPath } from 'url'
import { planetposition, elp, precess, nutation, coord, parallax, sidereal, globe, base } from 'astronomia'
import data from 'astronomia/data'

const here = path.dirname(fileURLToPath(import.meta.url))
const repo = path.resolve(here, '../..')
const AU_KM = 149597870.691
const DELTA_T = 65 // seconds, the program's default dynamical-time offset

const names = ['mercury', 'venus', 'earth', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune']
const planets = Object.fromEntries(names.map((n) => [n, new planetposition.Planet(data[n])]))
const moon = new elp.Moon(data.elpMppDe)

function helio (name, jde) {
  const p = planets[name].position2000(jde)
  return [p.range * Math.cos(p.lat) * Math.cos(p.lon), p.range * Math.cos(p.lat) * Math.sin(p.lon), p.range * Math.sin(p.lat)]
}

function moonKm (jde) {
  const p = moon.positionXYZ(jde)
  return [p.x, p.y, p.z]
}

const f = (x) => x.toPrecision(17)

// 1. Heliocentric coordinates, J2000 ecliptic, au, at instants (TT) from 1900 to 2100; the Moon's
//    geocentric coordinates in km.
const instants = [2415020.5, 2433448.0, 2446895.5, 2451545.0, 2460389.625, 2473000.25, 2488069.5]
let text = '# body jd_tt x y z (au; moon km), ecliptic and equinox J2000, astronomia ' +
  JSON.parse(fs.readFileSync(path.join(here, 'node_modules/astronomia/package.json'))).version + '\n'
for (const jd of instants) {
  for (const n of names) text += `${n} ${jd} ${helio(n, jd).map(f).join(' ')}\n`
  text += `moon ${jd} ${moonKm(jd).map(f).join(' ')}\n`
}
fs.writeFileSync(path.join(repo, 'tests/data/platform/vsop87_astronomia.txt'), text)

// 2. Places of the bodies for two observers, with the corrections the bodies apply: geometric
//    geocentric place precessed from J2000 to the date, mean obliquity of date, the topocentric
//    parallax with apparent sidereal time, horizontal place with mean sidereal time; no light time,
//    aberration or nutation of the place.
const observers = [
  { lat: 48.2, lon: 16.37, h: 200 },
  { lat: -33.9, lon: -70.6, h: 500 }
]
const utInstants = [2447892.5, 2449718.75, 2451545.3, 2455197.6, 2458849.1, 2460676.9, 2462502.45]
const bodies = ['sun', 'mercury', 'venus', 'moon', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune']
const earthRadiusAu = 4.263451510385646e-5 // 6378.14 km

text = '# observer_lat observer_lon height_m jd_ut body ecl_lon ecl_lat ra dec topo_ra topo_dec altitude azimuth distance topo_distance elongation\n' +
  '# degrees (azimuth from north through east), au; delta T 65 s\n'
for (const o of observers) {
  const phi = o.lat * Math.PI / 180
  const [rs, rc] = globe.Earth76.parallaxConstants(phi, o.h)
  for (const jd of utInstants) {
    const jde = jd + DELTA_T / 86400
    const earth = helio('earth', jde)
    const eps = nutation.meanObliquityLaskar(jde)
    const prec = new precess.EclipticPrecessor(2000.0, base.JDEToJulianYear(jde))
    for (const b of bodies) {
      let body
      if (b === 'sun') body = [0, 0, 0]
      else if (b === 'moon') body = moonKm(jde).map((v, i) => earth[i] + v / AU_KM)
      else body = helio(b, jde)
      const g = body.map((v, i) => v - earth[i])
      const dist = Math.hypot(...g)
      const ecl2000 = new coord.Ecliptic(Math.atan2(g[1], g[0]), Math.atan2(g[2], Math.hypot(g[0], g[1])))
      const ecl = prec.precess(ecl2000)
      const lon = base.pmod(ecl.lon, 2 * Math.PI)
      const eq = new coord.Ecliptic(lon, ecl.lat).toEquatorial(eps)
      const topo = parallax.topocentric(new base.Coord(eq.ra, eq.dec, dist), rs, rc, -o.lon * Math.PI / 180, jd)
      // Topocentric distance as a vector difference with the observer at the apparent sidereal time.
      const theta = sidereal.apparent(jd) / 86400 * 2 * Math.PI + o.lon * Math.PI / 180
      const gv = [dist * Math.cos(eq.dec) * Math.cos(eq.ra), dist * Math.cos(eq.dec) * Math.sin(eq.ra), dist * Math.sin(eq.dec)]
      const ov = [rc * Math.cos(theta), rc * Math.sin(theta), rs].map((v) => v * earthRadiusAu)
      const topoDist = Math.hypot(gv[0] - ov[0], gv[1] - ov[1], gv[2] - ov[2])
      const hz = new coord.Equatorial(topo.ra, topo.dec).toHorizontal(new globe.Coord(phi, -o.lon * Math.PI / 180), sidereal.mean(jd))
      const az = base.pmod(hz.az + Math.PI, 2 * Math.PI)
      const cosE = -(g[0] * earth[0] + g[1] * earth[1] + g[2] * earth[2]) / (dist * Math.hypot(...earth))
      const elong = Math.acos(Math.max(-1, Math.min(1, cosE)))
      const deg = (x) => f(x * 180 / Math.PI)
      text += [o.lat, o.lon, o.h, jd, b, deg(lon), deg(ecl.lat), deg(eq.ra), deg(eq.dec), deg(topo.ra), deg(topo.dec),
        deg(hz.alt), deg(az), f(dist), f(topoDist), deg(elong)].join(' ') + '\n'
    }
  }
}
fs.writeFileSync(path.join(repo, 'tests/data/astro/planet_places_astronomia.txt'), text)
console.log('reference values written')
