// The battle's scene as numbers both pages share: the arena's floor and walls, 21 bodies, the
// battle camera, and how the bodies are pushed about.
export const floorRadius = 3;
export const floorDepth = 1;
export const wallCount = 12;
export const wall = { length: 1.1115, height: 0.4, thickness: 0.16, radius: 2.92 };
export const bodyCount = 21;  // the player's and 20 enemies
export const bodyRadius = 0.15;
// Above and behind the player, looking down at 60.8 degrees, 36 degrees of vertical view.
export const camera = { offset: [0, 7.4, -4.15], pitchDeg: 60.8, fovDeg: 36 };
export const sky = 0x7fd3ff;
export const colors = [0x3fa9f5, 0xff7a45, 0x2ec4b6, 0xffd166, 0xef476f, 0x8e7dff, 0x06d6a0];
export const floorColor = 0x7cc4e8;
export const wallColor = 0xff7a45;

// The wall boxes' centres and their turn about the vertical axis (radians).
export function wallPlaces() {
  const out = [];
  for (let i = 0; i < wallCount; ++i) {
    const a = (i + 0.5) * (2 * Math.PI / wallCount);
    out.push({ x: Math.sin(a) * wall.radius, z: Math.cos(a) * wall.radius, turn: a });
  }
  return out;
}

// Start places on a ring, the player's in the middle.
export function startPlaces() {
  const out = [{ x: 0, z: 0 }];
  for (let i = 1; i < bodyCount; ++i) {
    const a = i * (2 * Math.PI / (bodyCount - 1));
    const r = i % 2 ? 1.6 : 2.2;
    out.push({ x: Math.sin(a) * r, z: Math.cos(a) * r });
  }
  return out;
}

// A fixed sequence so both pages push the bodies the same way.
export function random(seed) {
  let s = seed >>> 0;
  return () => ((s = (s * 1664525 + 1013904223) >>> 0) / 4294967296);
}

// Every body heads for a new point now and then, like the enemies chasing each other.
export function steering(seed = 7) {
  const rnd = random(seed);
  const targets = startPlaces().map(() => ({ x: 0, z: 0, t: 0 }));
  return (i, pos, frame) => {
    const t = targets[i];
    if (frame >= t.t) {
      const a = rnd() * 2 * Math.PI, r = rnd() * 2.2;
      t.x = Math.sin(a) * r; t.z = Math.cos(a) * r; t.t = frame + 40 + Math.floor(rnd() * 80);
    }
    const dx = t.x - pos.x, dz = t.z - pos.z, d = Math.hypot(dx, dz) || 1;
    return { x: dx / d * 0.05, z: dz / d * 0.05 };  // an impulse for a body of mass 1
  };
}

// Tells the bench the page draws, and counts frames like the game's page is counted.
// `run` calls its argument once per animation frame, the library's own loop where it has one.
export function frameLoop(draw, run) {
  let frames = 0;
  const frame = () => {
    draw(frames++);
    if (frames === 2) window.peerReady = true;
  };
  if (run) return run(frame);
  const tick = () => { frame(); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
}
