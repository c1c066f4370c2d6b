// The arena scene the way a web developer would write it with three.js and Rapier.
import * as THREE from 'three';
import RAPIER from '@dimforge/rapier3d-compat';
import * as A from './arena.js';

await RAPIER.init();
const canvas = document.getElementById('canvas');
const renderer = new THREE.WebGLRenderer({ canvas, antialias: false });
renderer.setPixelRatio(window.devicePixelRatio || 1);
renderer.setSize(window.innerWidth, window.innerHeight);

const scene = new THREE.Scene();
scene.background = new THREE.Color(A.sky);
scene.add(new THREE.HemisphereLight(0xffffff, 0x8fa6c8, 1.2));
const sun = new THREE.DirectionalLight(0xfff5e0, 2.2);
sun.position.set(-0.4, 1, -0.3);
scene.add(sun);

const camera = new THREE.PerspectiveCamera(A.camera.fovDeg, window.innerWidth / window.innerHeight, 0.1, 100);
camera.rotation.set(-A.camera.pitchDeg * Math.PI / 180, Math.PI, 0, 'YXZ');

const world = new RAPIER.World({ x: 0, y: -9.81, z: 0 });

const floor = new THREE.Mesh(new THREE.CylinderGeometry(A.floorRadius, A.floorRadius, A.floorDepth, 64),
  new THREE.MeshPhongMaterial({ color: A.floorColor }));
floor.position.y = -A.floorDepth / 2;
scene.add(floor);
world.createCollider(RAPIER.ColliderDesc.cylinder(A.floorDepth / 2, A.floorRadius)
  .setTranslation(0, -A.floorDepth / 2, 0).setFriction(0.05));

const wallGeometry = new THREE.BoxGeometry(A.wall.length, A.wall.height, A.wall.thickness);
const wallMaterial = new THREE.MeshPhongMaterial({ color: A.wallColor });
for (const w of A.wallPlaces()) {
  const m = new THREE.Mesh(wallGeometry, wallMaterial);
  m.position.set(w.x, A.wall.height / 2, w.z);
  m.rotation.y = w.turn;
  scene.add(m);
  const q = new THREE.Quaternion().setFromEuler(m.rotation);
  world.createCollider(RAPIER.ColliderDesc.cuboid(A.wall.length / 2, A.wall.height / 2, A.wall.thickness / 2)
    .setTranslation(w.x, A.wall.height / 2, w.z).setRotation(q));
}

const ballGeometry = new THREE.SphereGeometry(A.bodyRadius, 32, 16);
const bodies = A.startPlaces().map((p, i) => {
  const mesh = new THREE.Mesh(ballGeometry, new THREE.MeshPhongMaterial({ color: A.colors[i % A.colors.length], shininess: 40 }));
  scene.add(mesh);
  const body = world.createRigidBody(RAPIER.RigidBodyDesc.dynamic()
    .setTranslation(p.x, A.bodyRadius, p.z).setLinearDamping(1.45));
  world.createCollider(RAPIER.ColliderDesc.ball(A.bodyRadius).setMass(1).setFriction(0.05).setRestitution(0.6), body);
  return { mesh, body };
});

const steer = A.steering();
A.frameLoop((frame) => {
  bodies.forEach(({ body }, i) => {
    const push = steer(i, body.translation(), frame);
    body.applyImpulse({ x: push.x, y: 0, z: push.z }, true);
  });
  world.step();
  for (const { mesh, body } of bodies) {
    mesh.position.copy(body.translation());
    mesh.quaternion.copy(body.rotation());
  }
  const p = bodies[0].mesh.position;
  camera.position.set(p.x + A.camera.offset[0], A.camera.offset[1], p.z + A.camera.offset[2]);
  renderer.render(scene, camera);
});
